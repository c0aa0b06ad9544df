# The layer libraries and the table of src/Vrstvy.cmake: every library of a layer says
# which folder it is (velo_layer_library), and once the whole project is configured each
# project library it links must belong to a folder its row allows. So the linker gives
# no layer more than the include check does.

function(velo_layer_library target folder)
  set_property(TARGET ${target} PROPERTY VELO_LAYER ${folder})
  set_property(GLOBAL APPEND PROPERTY VELO_LAYER_LIBRARIES ${target})
endfunction()

function(velo_check_layer_links)
  # The table, read with its own function name.
  function(velo_layer folder)
    cmake_parse_arguments(L "" "" "USES;QT;TEMPORARY" ${ARGN})
    set("VELO_USES_${folder}" ${folder} ${L_USES} ${L_TEMPORARY} PARENT_SCOPE)
  endfunction()
  include(${PROJECT_SOURCE_DIR}/src/Vrstvy.cmake)
  get_property(libraries GLOBAL PROPERTY VELO_LAYER_LIBRARIES)
  set(problems "")
  foreach(target IN LISTS libraries)
    get_target_property(folder ${target} VELO_LAYER)
    get_target_property(links ${target} LINK_LIBRARIES)
    foreach(lib IN LISTS links)
      if(TARGET ${lib})
        get_target_property(used ${lib} VELO_LAYER)
        if(used AND NOT used IN_LIST "VELO_USES_${folder}")
          list(APPEND problems "${target} (${folder}) links ${lib} (${used})")
        endif()
      endif()
    endforeach()
  endforeach()
  if(problems)
    list(JOIN problems "\n  " text)
    message(FATAL_ERROR "Libraries linked across the layers that src/Vrstvy.cmake does not allow:\n  ${text}")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL velo_check_layer_links)
