#pragma once

// "info": what the suite knows about its installation and the machine, and a
// stamped line in the program log.
int RunInfoCommand();
