# Debian packages the scripts install, by purpose. Qt Charts' CMake files ask for Qt's OpenGL
# ones, which Debian's qt6-charts-dev does not pull in.
BUILD_PACKAGES=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools
                libqt6sql6-sqlite libgl-dev qt6-charts-dev libqt6opengl6-dev)
# Qt's own texts (message box buttons, edit menus) in the desktop's language.
RUN_PACKAGES=(fonts-noto-cjk xdg-utils qt6-translations-l10n)
# Qt's fcitx 5 plug-in for Chinese input; the ibus one comes with Qt itself.
INPUT_PACKAGES=(fcitx5-frontend-qt6)
TEST_PACKAGES=(xvfb xauth sqlite3 xdotool xclip imagemagick python3 python3-pyatspi at-spi2-core
               dbus-daemon)
# clang's libFuzzer and sanitizer run-times for scripts/fuzz.
FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)
# scripts/build-windows: the mingw-w64 cross compilers, Debian's source tools (qtbase and SQLite
# are built from Debian's source packages; SQLite's amalgamation is made with tclsh), zip, and
# Qt's Chinese texts for the zip.
WINDOWS_BUILD_PACKAGES=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix dpkg-dev tcl xz-utils
                        zip qt6-translations-l10n)
# Its --test: the Windows build run under wine in an X server of its own.
WINDOWS_TEST_PACKAGES=(wine wine64 xvfb xauth xdotool sqlite3 unzip imagemagick fonts-noto-cjk)
