#pragma once
// The keys read from the ORB-31 go into a database as rows of their own,
// each under a made-up address: A1 … An (A01 … with zeros as wide as n needs)
// as the street, no house, corpus and entrance 0. When the database holds
// one of those names with the very key it would get, the next letter is
// tried (B01 …), so that a second import of the same device never collides.

#include <string>
#include <vector>

#include "records.h"

// The street of key i (from 0) of n under `letter`.
std::string ImportedKeyStreet(char letter, int i, int n);
// The first letter from "A" on under which no key of `keys` meets a row of
// the model with the same address and key.
char ImportLetter(const DatabaseModel& model, const std::vector<BaseRecord>& keys);

// Appends to the model's rows the keys that are 16 hex digits, each with its
// check byte put right (a key that failed the read test comes in corrected)
// and named as above; a key whose row is there already is skipped with
// "Такой адрес и ключ были уже добавлены ранее!". Returns how many came in.
int ImportDeviceKeys(DatabaseModel& model, const std::vector<BaseRecord>& keys);
