# Debian packages the scripts install, by purpose. Qt Charts' CMake files ask for Qt's OpenGL
# ones, which Debian's qt6-charts-dev does not pull in.
BUILD_PACKAGES=(build-essential cmake ninja-build ccache pkg-config qt6-base-dev qt6-base-dev-tools
                libqt6sql6-sqlite libgl-dev qt6-charts-dev libqt6opengl6-dev qt6-multimedia-dev
                libespeak-ng-dev)
# Qt's own texts (message box buttons, edit menus) in the desktop's language. For the spoken
# numbers, espeak-ng's voices and Qt Multimedia, whose library holds the PulseAudio output that
# QAudioSink plays through (a PipeWire desktop serves it through pipewire-pulse).
RUN_PACKAGES=(fonts-noto-cjk xdg-utils qt6-translations-l10n espeak-ng-data libqt6multimedia6)
# Qt's fcitx 5 plug-in for Chinese input; the ibus one comes with Qt itself.
INPUT_PACKAGES=(fcitx5-frontend-qt6)
# The real-sound test starts a PulseAudio server of its own and records it with parec.
TEST_PACKAGES=(xvfb xauth sqlite3 xdotool xclip imagemagick python3 python3-pyatspi at-spi2-core
               dbus-daemon pulseaudio pulseaudio-utils)
# clang's libFuzzer and sanitizer run-times for scripts/fuzz.
FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)
# node and npm run the reference FSRS scheduler for scripts/fsrs-vectors (never the build or tests).
VECTOR_PACKAGES=(nodejs npm)
# scripts/build-windows: the mingw-w64 cross compilers, Debian's source tools (qtbase and SQLite
# are built from Debian's source packages; SQLite's amalgamation is made with tclsh), zip, and
# Qt's Chinese texts for the zip.
WINDOWS_BUILD_PACKAGES=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix dpkg-dev tcl xz-utils
                        zip qt6-translations-l10n)
# Its --test: the Windows build run under wine in an X server of its own.
WINDOWS_TEST_PACKAGES=(wine wine64 xvfb xauth xdotool sqlite3 unzip imagemagick fonts-noto-cjk)
