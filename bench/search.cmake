kestrava_add_bench(search_bench SOURCES search_bench.cpp LIBS kestrava_app)
