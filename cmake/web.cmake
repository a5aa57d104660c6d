# The browser's build: the program compiled by Emscripten into a static
# site (page, script, .wasm, manifest, service worker, icon) in
# ${CMAKE_BINARY_DIR}/site, which any static web server can serve.
#
# It holds the game and the graphics screen with a presenter of its own
# (src/platform/web); the terminal, the window and the display choice are
# not needed there, nor libpng: the canvas encodes the screenshots.

# The glyph table comes from the console font as in the native build, by the
# same tool built for this machine rather than for the browser.
set(ANTIFLEET_HOST_CXX c++ CACHE STRING "C++ compiler for the tools that run during the build")
set(ANTIFLEET_CONSOLE_FONT /usr/share/consolefonts/FullCyrSlav-VGA16.psf.gz CACHE FILEPATH
    "8x16 PSF console font (gzip'd) with a Unicode table, source of the screen glyphs")
set(host_font_tool ${CMAKE_CURRENT_BINARY_DIR}/host/psf_to_cp866)
set(font_tool_sources ${CMAKE_CURRENT_SOURCE_DIR}/tools/psf_to_cp866.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/src/base/cp866.cpp ${CMAKE_CURRENT_SOURCE_DIR}/src/base/utf8.cpp)
add_custom_command(OUTPUT ${host_font_tool}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/host
  COMMAND ${ANTIFLEET_HOST_CXX} -std=c++20 -O1 -I${CMAKE_CURRENT_SOURCE_DIR}/src
          ${font_tool_sources} -lz -o ${host_font_tool}
  DEPENDS ${font_tool_sources} COMMENT "psf_to_cp866 for this machine" VERBATIM)
set(CP866_FONT_TABLE ${CMAKE_CURRENT_BINARY_DIR}/generated/cp866_font.inc)
add_custom_command(OUTPUT ${CP866_FONT_TABLE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated
  COMMAND ${host_font_tool} ${ANTIFLEET_CONSOLE_FONT} ${CP866_FONT_TABLE}
  DEPENDS ${host_font_tool} ${ANTIFLEET_CONSOLE_FONT}
  COMMENT "Code page 866 glyphs from ${ANTIFLEET_CONSOLE_FONT}" VERBATIM)

set(site ${CMAKE_CURRENT_BINARY_DIR}/site)
add_executable(antifleet src/web_main.cpp ${ANTIFLEET_GAME_SOURCES} ${CP866_FONT_TABLE}
  src/platform/web/browser_keys.cpp src/platform/web/canvas_picture.cpp
  src/platform/web/canvas_png.cpp src/platform/web/web_presenter.cpp)
target_include_directories(antifleet PRIVATE src ${CMAKE_CURRENT_BINARY_DIR}/generated)
target_compile_definitions(antifleet PRIVATE
  ANTIFLEET_VERSION="${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
# The stages stop a run with exceptions; a wait for a key unwinds the stack
# to the browser and winds it back (ASYNCIFY), inside try blocks too.
target_compile_options(antifleet PRIVATE -fexceptions)
target_link_options(antifleet PRIVATE -fexceptions -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH -sINVOKE_RUN=0 --no-entry -sENVIRONMENT=web -lidbfs.js
  -sEXPORTED_FUNCTIONS=_antifleet_run,_antifleet_key_down,_antifleet_text,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=ccall,FS,stringToUTF8,lengthBytesUTF8,addRunDependency,removeRunDependency)
set_target_properties(antifleet PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${site})

# The page and what makes it an installable app that opens offline.
set(page_files index.html page.js page.css sw.js manifest.webmanifest icon.svg)
set(page_outputs)
foreach(file ${page_files})
  add_custom_command(OUTPUT ${site}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/web/${file} ${site}/${file}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/${file} VERBATIM)
  list(APPEND page_outputs ${site}/${file})
endforeach()
add_custom_target(antifleet_page ALL DEPENDS ${page_outputs})
