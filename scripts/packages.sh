# Debian packages the scripts install, by purpose.
BUILD_PACKAGES=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools
                libqt6sql6-sqlite libgl-dev)
RUN_PACKAGES=(fonts-noto-cjk xdg-utils)
TEST_PACKAGES=(xvfb xauth sqlite3)
