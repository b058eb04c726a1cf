# Qt's headers are most of the work of compiling a file of ours. They are compiled once for each
# layer of the program (QtCore alone, the widgets, the tests) into a precompiled header that every
# target of that layer reuses, instead of once per target or once per file. A target of a layer
# links at least the layer's Qt modules.
option(NUMEMO_PCH "Compile Qt's headers once per layer of the program" ON)

set(NUMEMO_PCH_core
    <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QMap> <QObject>
    <QRegularExpression> <QSet> <QString> <QStringList> <QTimer> <QVariant>)
set(NUMEMO_PCH_widgets ${NUMEMO_PCH_core}
    <QApplication> <QComboBox> <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit> <QMessageBox>
    <QPainter> <QPlainTextEdit> <QPushButton> <QSpinBox> <QTableView> <QWidget>)
set(NUMEMO_PCH_tests ${NUMEMO_PCH_widgets} <QProcess> <QSignalSpy> <QTemporaryDir> <QTest>)
# Qt Test's header reads differently where Qt Network is linked, as Qt Multimedia does.
set(NUMEMO_PCH_soundtests ${NUMEMO_PCH_tests})
set(NUMEMO_PCH_MODULES_core Qt6::Core)
set(NUMEMO_PCH_MODULES_widgets Qt6::Core Qt6::Gui Qt6::Widgets)
set(NUMEMO_PCH_MODULES_tests Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Test)
set(NUMEMO_PCH_MODULES_soundtests ${NUMEMO_PCH_MODULES_tests} Qt6::Multimedia)

# The layer's header, compiled by a library of its own. The tests' layer is added in the tests'
# folder, as Qt Test's definitions name the folder of the target that compiles them.
function(numemo_add_pch_layer layer)
    if(NOT NUMEMO_PCH)
        return()
    endif()
    set(source ${CMAKE_CURRENT_BINARY_DIR}/numemo_pch_${layer}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// Compiles the ${layer} layer's precompiled header.\n")
    add_library(numemo_pch_${layer} STATIC ${source})
    set_target_properties(numemo_pch_${layer} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    target_link_libraries(numemo_pch_${layer} PRIVATE ${NUMEMO_PCH_MODULES_${layer}})
    target_precompile_headers(numemo_pch_${layer} PRIVATE ${NUMEMO_PCH_${layer}})
endfunction()

# TARGET compiles its files after the LAYER's precompiled header.
function(numemo_precompile target layer)
    if(NUMEMO_PCH)
        target_precompile_headers(${target} REUSE_FROM numemo_pch_${layer})
    endif()
endfunction()
