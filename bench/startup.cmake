# The start-up figures: each start measured through a small launcher of its own (see startup_launch.cpp).
add_executable(startup_launch startup_launch.cpp)
target_link_libraries(startup_launch PRIVATE kestrava_warnings)
kestrava_add_bench(startup_bench SOURCES startup_bench.cpp LIBS kestrava_app)
target_compile_definitions(startup_bench PRIVATE KESTRAVA_CLI_PATH="$<TARGET_FILE:kestrava-cli>"
    KESTRAVA_LAUNCH_PATH="$<TARGET_FILE:startup_launch>")
add_dependencies(startup_bench kestrava-cli startup_launch)
