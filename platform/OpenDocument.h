#pragma once
// Hands a document or an address to the desktop, which opens it with the program registered
// for it. Never goes through a shell. When the desktop cannot open it, the user is told where
// to find it by hand.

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
// What the user is told when `target` could not be opened, so that they can reach it without
// the desktop's help: for a file its name and the full path of its folder (or that it is
// missing), for a "mailto:" link the address to write to, for a web address the address.
std::string unopenedDocumentMessage(const std::string& target);
// Shows unopenedDocumentMessage in one message box.
void reportUnopenedDocument(const std::string& target);
