# Tests of the device link: mSerial and the Communicator, against the simulator on a pseudo-terminal and,
# for byte-exact event streams, against a scripted in-test line.
kestrava_add_test(link_events_test SOURCES link_events.cpp LIBS kestrava_link)
kestrava_add_test(link_serial_test SOURCES link_serial.cpp LIBS kestrava_link)
kestrava_add_test(link_commands_test SOURCES link_commands.cpp LIBS kestrava_link)
kestrava_add_test(link_transport_test SOURCES link_transport.cpp LIBS kestrava_link)
kestrava_add_test(link_portdiagnosis_test SOURCES link_portdiagnosis.cpp LIBS kestrava_link)
kestrava_add_test(link_trafficlog_test SOURCES link_trafficlog.cpp LIBS kestrava_link)
kestrava_add_test(link_addresstext_test SOURCES link_addresstext.cpp LIBS kestrava_link)
