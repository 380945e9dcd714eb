#include "ConnectFailureText.h"

DialogText PortErrorText()
{
    return {QStringLiteral("Error while opening COM port"), QStringLiteral("COM port could not be opened!"),
            QStringLiteral("Opening the selected COM port failed. Make sure that the\n"
                           "selected COM port exists and that no other program is using\n"
                           "it. ")};
}

DialogText NoModuleText()
{
    return {QStringLiteral("Local Bluetooth unit not found"),
            QStringLiteral("Kestrava Bluetooth unit not found!"),
            QStringLiteral("Please ensure that you have selected the correct com port\n"
                           "and that your Kestrava Bluetooth unit is correctly powered.\n"
                           "Also note that it is not possible to configure your unit while it\n"
                           "has an established Bluetooth connection.")};
}
