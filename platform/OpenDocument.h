#pragma once
// Hands a document or an address to the desktop, which opens it with the program registered
// for it. Never goes through a shell.

#include <string>

// Accepts "http://", "https://" and "mailto:" addresses, "file://" URIs, and paths of files
// that exist (turned into file:// URIs). Returns false for anything else or when the desktop
// could not be asked.
bool openDocument(const std::string& target);
// The file:// URI of an absolute path, with every byte outside the unreserved set and "/"
// percent-encoded.
std::string fileUri(const std::string& absolutePath);
// True for the targets openDocument hands over as they are.
bool isOpenableAddress(const std::string& target);
// A kiosk hands nothing over: the program that would open it leads out of this one. While
// refused, openDocument returns false at once.
void refuseOpeningDocuments(bool refuse);
