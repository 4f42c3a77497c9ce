// Entry point of the quorvane tool.
#include "cmd/run.h"

int main(int argc, char** argv) { return quorvane::cmd::Run(argc, argv); }
