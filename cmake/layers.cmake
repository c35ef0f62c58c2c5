# SPDX-License-Identifier: GPL-2.0-or-later
# The program's libraries stand in layers, lowest first:
#   settings -> core -> text -> dialogs, platform -> main
# A library links only libraries of lower layers (two of one layer never link each other), so
# no arrow points back and no circle can form. Configuring stops at a link that breaks this.
set(IVOK_LAYER_ivok_settings 0)
set(IVOK_LAYER_ivok_core 1)
set(IVOK_LAYER_ivok_text 2)
set(IVOK_LAYER_ivok_dialogs 3)
set(IVOK_LAYER_ivok_platform 3)
set(IVOK_LAYER_ivok_main 4)

function(ivok_check_layers)
  foreach(target ivok_settings ivok_core ivok_text ivok_dialogs ivok_platform ivok_main)
    if(NOT TARGET ${target})
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT links)
      continue()
    endif()
    foreach(link IN LISTS links)
      if(DEFINED IVOK_LAYER_${link}
         AND NOT IVOK_LAYER_${link} LESS IVOK_LAYER_${target})
        message(FATAL_ERROR "${target} links ${link}, which is not in a lower layer")
      endif()
    endforeach()
  endforeach()
endfunction()
