// The executable: the whole program is the control subsystem's run.
#include "control/startup.h"

int main(int argc, char** argv) {
    return orventa::runOrventa(argc, argv);
}
