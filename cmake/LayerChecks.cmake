# Shows that the layering is enforced: each check compiles one file of a layer that includes a
# header of a layer it may not see, and passes only when the compiler cannot find that header.
# A control of the same shape, with an allowed include, must compile.
function(citypatrol_layer_check name layer header expect_fail)
  set(src ${CMAKE_BINARY_DIR}/layer_checks/${name}.cpp)
  file(WRITE ${src} "#include \"${header}\"\nint ${name}_check() { return 0; }\n")
  add_library(${name} OBJECT EXCLUDE_FROM_ALL ${src})
  target_link_libraries(${name} PRIVATE ${layer})
  add_test(NAME LayerCheck.${name}
           COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${name})
  set_tests_properties(LayerCheck.${name} PROPERTIES RESOURCE_LOCK layer_checks)
  if(expect_fail)
    # gcc says "X: No such file or directory", clang "'X' file not found".
    string(REPLACE "." "\\." escaped "${header}")
    set_tests_properties(LayerCheck.${name} PROPERTIES
      PASS_REGULAR_EXPRESSION "${escaped}: No such file or directory;'${escaped}' file not found")
  endif()
endfunction()

citypatrol_layer_check(engine_sees_physics cp_engine physics/Rigidbody.h TRUE)
citypatrol_layer_check(physics_sees_navigation cp_physics navigation/NavMeshAgent.h TRUE)
citypatrol_layer_check(services_sees_packages cp_services packages/CarController.h TRUE)
citypatrol_layer_check(packages_sees_services cp_packages services/ServiceRegistry.h TRUE)
citypatrol_layer_check(monetization_sees_shell cp_monetization shell/DataManager.h TRUE)
citypatrol_layer_check(shell_sees_gameplay cp_shell gameplay/control/GameManager.h TRUE)
citypatrol_layer_check(gameplay_sees_everything_below cp_gameplay packages/CarController.h FALSE)
