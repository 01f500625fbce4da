// The console program: one run in the working directory.

#include <iostream>

#include "driver/console.hpp"

int main() { return pelmaridon::run_in_console(pelmaridon::Directory(), std::cout, std::cerr); }
