# The browser build's fonts, cut to the characters the game's texts use (see cut-fonts.py); the
# desktop reads the full system fonts, its tests check the cut ones cover every shown text.
find_program(QV_PYTHON python3 REQUIRED)
find_program(QV_PYFTSUBSET pyftsubset REQUIRED)
set(QV_FONT_SOURCE_DIR /usr/share/fonts/truetype/dejavu)
set(QV_WEB_FONT_DIR ${PROJECT_BINARY_DIR}/fonts)
set(QV_WEB_FONTS ${QV_WEB_FONT_DIR}/DejaVuSans.ttf ${QV_WEB_FONT_DIR}/DejaVuSans-Bold.ttf)
file(GLOB_RECURSE QV_TEXT_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/engine/*.cpp ${PROJECT_SOURCE_DIR}/engine/*.h
     ${PROJECT_SOURCE_DIR}/game/*.cpp ${PROJECT_SOURCE_DIR}/game/*.h
     ${PROJECT_SOURCE_DIR}/content/*.cpp ${PROJECT_SOURCE_DIR}/content/*.h)
set(QV_TEXT_CATALOGUES ${PROJECT_SOURCE_DIR}/po/quorvant.pot ${PROJECT_SOURCE_DIR}/po/de.po ${PROJECT_SOURCE_DIR}/po/fr.po)
add_custom_command(OUTPUT ${QV_WEB_FONTS}
                   COMMAND ${QV_PYTHON} ${PROJECT_SOURCE_DIR}/cmake/cut-fonts.py ${QV_WEB_FONT_DIR}
                           ${QV_FONT_SOURCE_DIR}/DejaVuSans.ttf ${QV_FONT_SOURCE_DIR}/DejaVuSans-Bold.ttf
                           --texts ${QV_TEXT_CATALOGUES} ${QV_TEXT_SOURCES}
                   DEPENDS ${PROJECT_SOURCE_DIR}/cmake/cut-fonts.py ${QV_TEXT_CATALOGUES} ${QV_TEXT_SOURCES}
                   COMMENT "Cutting the fonts to the game's characters")
add_custom_target(qv_web_fonts ALL DEPENDS ${QV_WEB_FONTS})
