#pragma once
// What the commands that work on a key database share: opening it as the
// database window does, and marking addresses given on the command line.

#include <string>
#include <vector>

#include "cli_options.h"
#include "records.h"

// Opens as the database window does; a failure is reported with the program's
// message, then what was wrong with the file. kExitOk, kExitNotKeyDatabase
// or kExitReadFailed.
int OpenForCommand(DatabaseModel& model, const std::string& path, CliContext& io);

// Marks the address line (the first row) of each address, written as the
// program shows it (AddressCaption, not shortened, CP1251), or of every
// address with `choice.all`. False, with a message, when one names no address of
// the database; the others are marked all the same.
bool MarkAddresses(DatabaseModel& model, const AddressChoice& choice, CliContext& io);
