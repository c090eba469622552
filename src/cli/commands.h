#pragma once
// The handlers of the command table (cli_commands.cpp). Each gets what the
// parser has already checked against the command's row.

#include "cli_options.h"

// key TEXT...: each text as a complete key with its check byte, spaced.
int RunKeyCommand(const CliRequest& request, CliContext& io);
// ports: the serial ports as the program sees them.
int RunPortsCommand(const CliRequest& request, CliContext& io);

// info FILE: the table's header and fields, and whether it is a key database.
int RunInfoCommand(const CliRequest& request, CliContext& io);
// list FILE: every row, opened as the program opens it, as address text.
int RunListCommand(const CliRequest& request, CliContext& io);
// normalize IN OUT: opened as the program opens it, then saved.
int RunNormalizeCommand(const CliRequest& request, CliContext& io);
// export-nbx4 IN OUT: the notebook export of the chosen addresses.
int RunExportNbx4Command(const CliRequest& request, CliContext& io);

// copy FILE: the address text of the chosen addresses with all their keys.
int RunCopyCommand(const CliRequest& request, CliContext& io);
// paste IN TEXTFILE OUT: address text added as the window's Paste adds it.
int RunPasteCommand(const CliRequest& request, CliContext& io);
// import IN TEXTFILE OUT: spreadsheet text added as the window's import adds it.
int RunImportCommand(const CliRequest& request, CliContext& io);
// paste-keys IN TEXTFILE OUT --address ADDRESS: key text added under one address.
int RunPasteKeysCommand(const CliRequest& request, CliContext& io);

// device probe|read|clear|write: the device dialog's commands on the ORB-31.
int RunDeviceProbeCommand(const CliRequest& request, CliContext& io);
int RunDeviceReadCommand(const CliRequest& request, CliContext& io);
int RunDeviceClearCommand(const CliRequest& request, CliContext& io);
int RunDeviceWriteCommand(const CliRequest& request, CliContext& io);

// print-list --db FILE (--all | --mark ADDRESS...) --pdf OUT.pdf: the address
// list of the marked addresses as the device dialog prints it, as a PDF file.
int RunPrintListCommand(const CliRequest& request, CliContext& io);

// The table itself, in the order `help` lists it.
const std::vector<CliCommand>& CliCommands();
