# The SVG libraries of the editor, as Debian ships them: pugixml's source and
# nanosvg's headers, fetched once into VELOSCA_DEPS_DIR by scripts/fetch-svg-deps.sh
# and compiled into the core with the build's own compiler, so both builds use the
# same code.
set(VELOSCA_DEPS_DIR "${PROJECT_SOURCE_DIR}/build/deps" CACHE PATH "Where the fetched SVG libraries are kept")

execute_process(COMMAND bash "${PROJECT_SOURCE_DIR}/scripts/fetch-svg-deps.sh" "${VELOSCA_DEPS_DIR}"
                RESULT_VARIABLE fetch_result)
if(NOT fetch_result EQUAL 0)
  message(FATAL_ERROR "Fetching pugixml and nanosvg into ${VELOSCA_DEPS_DIR} failed")
endif()

set(PUGIXML_SOURCE_DIR "${VELOSCA_DEPS_DIR}/pugixml/src")
set(NANOSVG_INCLUDE_DIR "${VELOSCA_DEPS_DIR}/nanosvg/usr/include/nanosvg")
