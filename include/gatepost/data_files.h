/// @file
/// Where a door finds its own screen and data files (menus, art, question files), wherever the
/// board starts it: the current folder first, then the folder of the configuration file, then
/// the folder the environment variable GATEPOST_DATA names, then the folder the door was
/// installed with. Drop files, the error log and other files the board names are not looked up:
/// they are opened where they are said to be.
#pragma once

#include <string>

namespace gatepost {

/// The folder the door's files were installed in; the program sets it before start-up. A
/// relative folder is taken from the program's own folder (../share/lagoon beside bin/lagoon),
/// so that an installation moved to another prefix still finds its files. Empty: none.
void SetInstalledDataFolder(const std::string& folder);
/// The folder of the configuration file; start-up sets it from the configuration path. Empty:
/// none (a local call without a configuration).
void SetConfigurationFolder(const std::string& folder);

/// The path to open for a data file: the name in the first of the folders above that holds it
/// as a readable regular file (the name compared case-blind, as every file name), else the name
/// as given, which then fails to open as it would have. A name starting with "/" is taken as
/// given; any other name, one with folders in it too, is looked up in each folder.
std::string FindDataFile(const std::string& name);

/// The configuration file's path as the command line gives it (its first word); empty for a
/// local start (LOCAL in the command tail), which reads none.
std::string ConfigurationPath();

/// The folder for files every node of the board writes (scores, bulletins, shared lists): the
/// one the environment variable GATEPOST_DATA names, else the configuration file's folder, else
/// the current folder (".").
std::string SharedDataFolder();

}  // namespace gatepost
