# Runs the game's WASI command (busride.wasm) once under Node and checks how it ended:
#   cmake -DNODE=... -DRUNNER=run-wasi.mjs -DPROGRAM=busride.wasm -DASSETS=assets -DDATA=dir
#         "-DARGS=--headless;--autoplay;--level;3" "-DEXPECT=regex" -P RunGame.cmake
# The assets folder and a fresh data folder are the program's only preopens. The run passes when
# it exits 0 and its output (stdout and stderr) matches EXPECT; either way the output is shown.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
execute_process(
  COMMAND ${NODE} ${RUNNER} --dir ${ASSETS} --dir ${DATA} ${PROGRAM} ${ARGS} --data-dir ${DATA}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
string(JOIN " " shown ${ARGS})
if(NOT code STREQUAL "0")
  message(FATAL_ERROR "busride.wasm ${shown} exited with ${code}, expected 0")
endif()
if(NOT out MATCHES "${EXPECT}")
  message(FATAL_ERROR "busride.wasm ${shown}: no line matching '${EXPECT}' in its output")
endif()
