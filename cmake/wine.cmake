# A cross build for Windows runs its programs (tests, test discovery) under wine, through
# cmake/wine-run.sh: a private wine prefix and X display kept in the build folder.
find_program(TROVANE_WINE wine REQUIRED)
find_program(TROVANE_WINESERVER wineserver REQUIRED)
find_program(TROVANE_XVFB Xvfb REQUIRED)
set(TROVANE_WINE_SESSION ${PROJECT_BINARY_DIR}/wine)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/cmake/wine-run.sh ${TROVANE_WINE_SESSION})

# Under wine the build machine's root is drive Z:.
set(TROVANE_RUN_ROOT "Z:")
