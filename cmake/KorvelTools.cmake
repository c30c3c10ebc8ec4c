# korvel_use_programs(<target>)
# Gives a test or benchmark the paths of the project's programs as
# KORVEL_RADIOSIM_PATH, KORVEL_CLI_PATH and KORVEL_CPS_PATH, and builds them
# first, so it can start them.
function(korvel_use_programs target)
  foreach(tool korvel-radiosim korvel-cli korvel-cps)
    if(TARGET ${tool})
      string(TOUPPER ${tool} macro)
      string(REPLACE "-" "_" macro ${macro})
      target_compile_definitions(${target} PRIVATE ${macro}_PATH="$<TARGET_FILE:${tool}>")
      add_dependencies(${target} ${tool})
    endif()
  endforeach()
endfunction()
