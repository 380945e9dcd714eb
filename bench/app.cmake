kestrava_add_bench(app_bench SOURCES app_bench.cpp LIBS kestrava_core)
