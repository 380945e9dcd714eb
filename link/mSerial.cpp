#include "mSerial.h"
