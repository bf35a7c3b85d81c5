/*
 * Each of these commands returns kExitFailed without touching the device link, the terminal or its
 * arguments.
 */
#include "cli/cli.h"
int CmdTestMail(CliContext& ctx) { return kExitFailed; }
int CmdFirmware(CliContext& ctx) { return kExitFailed; }
int CmdSyslog(CliContext& ctx) { return kExitFailed; }
int CmdRescue(CliContext& ctx) { return kExitFailed; }
int CmdDecode(CliContext& ctx) { return kExitFailed; }
int CmdConsole(CliContext& ctx) { return kExitFailed; }
