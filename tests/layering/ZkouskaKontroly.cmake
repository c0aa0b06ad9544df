# The test "layering_check_catches": the layer check (CHECKER) passes on a small tree that
# keeps to its table and fails on every spelling of a forbidden include planted into it
# (one line of PLANTED at a time, into the lower folder). Run as
#   cmake -DCHECKER=<KontrolaVrstev.cmake> -DTREE=<fixture tree> -DPLANTED=<file>
#         -DQT_INCLUDE_DIR=<Qt include folder> -DWORK=<scratch folder> -P ZkouskaKontroly.cmake

cmake_minimum_required(VERSION 3.25)

set(tree "${WORK}/strom")
file(REMOVE_RECURSE "${tree}")
file(COPY "${TREE}/" DESTINATION "${tree}")

function(run_checker out)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSRC_DIR=${tree} -DQT_INCLUDE_DIR=${QT_INCLUDE_DIR} -P ${CHECKER}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE text)
  set(${out} "${rc}" PARENT_SCOPE)
  set(${out}_TEXT "${text}" PARENT_SCOPE)
endfunction()

set(missed "")
run_checker(clean)
if(NOT clean EQUAL 0)
  message(SEND_ERROR "The check refuses a tree that keeps to its table:\n${clean_TEXT}")
endif()

file(STRINGS "${PLANTED}" lines)
foreach(line IN LISTS lines)
  file(WRITE "${tree}/dole/Zasazeny.cpp" "${line}\n")
  run_checker(planted)
  if(planted EQUAL 0 OR NOT planted_TEXT MATCHES "dole/Zasazeny.cpp")
    list(APPEND missed "${line}")
  endif()
  file(REMOVE "${tree}/dole/Zasazeny.cpp")
endforeach()

# A row of a folder that does not exist, and a circle of two folders.
file(APPEND "${tree}/Vrstvy.cmake" "velo_layer(nikde USES dole QT QtCore)\n")
run_checker(row)
if(row EQUAL 0)
  list(APPEND missed "a row of a folder that does not exist")
endif()
file(COPY "${TREE}/Vrstvy.cmake" DESTINATION "${tree}")
file(APPEND "${tree}/Vrstvy.cmake" "velo_layer(dole USES nahore QT QtCore)\n")
run_checker(circle)
if(circle EQUAL 0)
  list(APPEND missed "a circle of two folders in the table")
endif()

if(missed)
  list(JOIN missed "\n  " text)
  message(FATAL_ERROR "The layer check let these pass:\n  ${text}")
endif()
list(LENGTH lines count)
message(STATUS "The layer check caught all ${count} planted includes, the missing folder and the circle")
