# The module simulator's own tests: the module on an explicit clock, the pty server, kestrava-sim.
kestrava_add_test(sim_module_test SOURCES sim_module_test.cpp LIBS kestrava_sim)
target_compile_definitions(sim_module_test PRIVATE KESTRAVA_SIM_PROFILES_DIR="${PROJECT_SOURCE_DIR}/sim/profiles")

kestrava_add_test(sim_pty_test SOURCES sim_pty_test.cpp LIBS kestrava_sim)
target_compile_definitions(sim_pty_test PRIVATE KESTRAVA_SIM_EXE="$<TARGET_FILE:kestrava-sim>"
    KESTRAVA_SIM_PROFILES_DIR="${PROJECT_SOURCE_DIR}/sim/profiles")
add_dependencies(sim_pty_test kestrava-sim)
