# `ridgeline COMMAND --help` must print the command's usage and exit 0.
execute_process(COMMAND ${GAME} ${COMMAND} --help RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ridgeline ${COMMAND} --help exited ${status}: ${err}")
endif()
if(NOT out MATCHES "ridgeline ${COMMAND} ")
  message(FATAL_ERROR "ridgeline ${COMMAND} --help printed no usage: ${out}")
endif()
