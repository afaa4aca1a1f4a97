# The game as the browser's module (busride.wasm in build-web/): the app's run, the GL renderer and
# the web backend, with the page's imports (WebAbi.h) and WebGL2 behind the renderer's GL calls.

# The renderer's GL header is OpenGL ES 3.0's <GLES3/gl3.h> (Debian's libgles-dev), found in the
# sysroot as the other header-only libraries are.
busride_layer(backend_gl DIRS backends/gl LINK art)
target_include_directories(backend_gl SYSTEM PRIVATE /usr/include/stb)
busride_layer(backend_input DIRS backends/input LINK backend_gl)

add_executable(busride_web
  ${BUSRIDE_SRC}/app/WebMain.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/WebRunner.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/BrowserStorage.cpp
  ${BUSRIDE_WEB_MODULE_SOURCES})
set_target_properties(busride_web PROPERTIES OUTPUT_NAME busride)
target_link_libraries(busride_web PRIVATE app_run app_options backend_gl backend_input web_sound busride_warnings)
# A reactor: the page calls its exports, there is no main(). The GL functions are the page's
# (gl-imports.txt lists them; a call to one missing there fails the link, not the page).
target_link_options(busride_web PRIVATE -mexec-model=reactor
  -Wl,--allow-undefined-file=${CMAKE_CURRENT_SOURCE_DIR}/gl-imports.txt)
set_target_properties(busride_web PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/module)
