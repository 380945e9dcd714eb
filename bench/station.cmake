# A production station: kestrava-cli batch on 16 paced simulated modules at once, against one alone.
kestrava_add_bench(station_bench SOURCES station_bench.cpp)
target_compile_definitions(station_bench PRIVATE KESTRAVA_CLI_PATH="$<TARGET_FILE:kestrava-cli>")
add_dependencies(station_bench kestrava-cli)
