# The web build's programs: the headless game for node, beside the page's game.
add_library(vt_app_headless STATIC
  ${PROJECT_SOURCE_DIR}/app/options.cpp ${PROJECT_SOURCE_DIR}/app/game_setup.cpp
  ${PROJECT_SOURCE_DIR}/app/game_flow.cpp ${PROJECT_SOURCE_DIR}/app/autopilot.cpp
  ${PROJECT_SOURCE_DIR}/app/headless_game.cpp ${PROJECT_SOURCE_DIR}/app/pause_controls.cpp)
target_link_libraries(vt_app_headless PUBLIC vt_game vt_host_web_language)
target_compile_definitions(vt_app_headless PRIVATE VT_VERSION="${PROJECT_VERSION}")
vt_warnings(vt_app_headless)

# The same program as the desktop's --headless, run by node on the machine's own files.
add_executable(velotrax_headless ${PROJECT_SOURCE_DIR}/app/main.cpp)
target_compile_definitions(velotrax_headless PRIVATE VT_HEADLESS_ONLY)
target_link_libraries(velotrax_headless PRIVATE vt_app_headless)
target_link_options(velotrax_headless PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
  -sEXIT_RUNTIME=1
  # node 18 and later have fetch(), which cannot read a file path: compile the .wasm from the disk.
  -sWASM_ASYNC_COMPILATION=0)
set_target_properties(velotrax_headless PROPERTIES OUTPUT_NAME velotrax-headless SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${VT_WEB_OUTPUT})
vt_warnings(velotrax_headless)

# The page's game: WebGL 2 only, the page (web/index.html) beside it.
add_executable(velotrax_web ${PROJECT_SOURCE_DIR}/app/web_main.cpp ${PROJECT_SOURCE_DIR}/app/focus_targets.cpp)
target_link_libraries(velotrax_web PRIVATE vt_app_headless vt_host_web)
target_link_options(velotrax_web PRIVATE -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sEXIT_RUNTIME=0
  --pre-js ${PROJECT_SOURCE_DIR}/platform/host/web/web_pre.js)
set_target_properties(velotrax_web PROPERTIES OUTPUT_NAME velotrax SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${VT_WEB_OUTPUT}
  LINK_DEPENDS ${PROJECT_SOURCE_DIR}/platform/host/web/web_pre.js)
vt_warnings(velotrax_web)
add_custom_command(TARGET velotrax_web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/web/index.html ${VT_WEB_OUTPUT}/index.html)
