#pragma once

// The test classes of one feature share an executable: each file registers its class under the
// file's name (tst_codetable for tst_codetable.cpp), and the executable's first argument names
// the class to run, followed by Qt Test's own arguments. The macros set up the application as
// QTEST_MAIN and its kin do, so a class runs exactly as it would in an executable of its own.

#include <QTest>

namespace TestMain {

using Run = int (*)(int argc, char** argv);

// Registers the class of the test file at PATH (its __FILE__); returns true.
bool add(const char* path, Run run);

} // namespace TestMain

#define NUMEMO_TEST_RUNNER(function)                                                               \
    [[maybe_unused]] static const bool numemoTestAdded = TestMain::add(__FILE__, function);

#define NUMEMO_TEST_WRAPPER(TestObject, ...)                                                       \
    static int numemoRunTestClass(int argc, char** argv)                                           \
    {                                                                                              \
        QTest::Internal::callInitMain<TestObject>();                                               \
        __VA_ARGS__                                                                                \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }                                                                                              \
    NUMEMO_TEST_RUNNER(numemoRunTestClass)

// In place of QTEST_MAIN, QTEST_GUILESS_MAIN and QTEST_APPLESS_MAIN.
#define NUMEMO_TEST_MAIN(TestObject) NUMEMO_TEST_WRAPPER(TestObject, QTEST_MAIN_SETUP())
#define NUMEMO_TEST_GUILESS_MAIN(TestObject)                                                       \
    NUMEMO_TEST_WRAPPER(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
#define NUMEMO_TEST_APPLESS_MAIN(TestObject) NUMEMO_TEST_WRAPPER(TestObject)
