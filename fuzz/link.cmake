# Fuzz targets of the device link. The link sources are built again here with the fuzzer's coverage
# instrumentation and the sanitizers, so that libFuzzer sees inside the Communicator and mSerial.
set(KESTRAVA_LINK_DIR ${CMAKE_SOURCE_DIR}/link)
set(KESTRAVA_FUZZ_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)

add_library(kestrava_link_fuzzing STATIC
    ${KESTRAVA_LINK_DIR}/mSerial.cpp
    ${KESTRAVA_LINK_DIR}/Communicator.cpp
    ${KESTRAVA_LINK_DIR}/CommunicatorEvents.cpp
)
target_include_directories(kestrava_link_fuzzing PUBLIC ${KESTRAVA_LINK_DIR})
target_compile_options(kestrava_link_fuzzing PRIVATE -fsanitize=fuzzer-no-link ${KESTRAVA_FUZZ_SANITIZERS})
target_link_libraries(kestrava_link_fuzzing PUBLIC Qt6::Core Qt6::SerialPort PRIVATE kestrava_warnings)

# Arbitrary module output fed to the response reader (through commands) and to both event readers.
kestrava_add_fuzz_target(fuzz_module_output SOURCES fuzz_module_output.cpp LIBS kestrava_link_fuzzing)
target_compile_options(fuzz_module_output PRIVATE ${KESTRAVA_FUZZ_SANITIZERS})
target_link_options(fuzz_module_output PRIVATE -fsanitize=address,undefined)
