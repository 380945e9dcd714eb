#pragma once
// The addresses the program opens outside itself: the maker's web site and the protocol documents of the
// two protocol generations. Each is a setting (organisation "Kestrava", application "kestrava-config"),
// with its default here; the protocol documents default to the reference pages that ship in the help.

#include <QUrl>

#include <functional>

class QWidget;

namespace Links {
// Setting "links/website"; default https://www.kestrava.example/ (a placeholder the maker replaces).
QUrl WebSite();
// Setting "links/protocol4" for generation 4, "links/protocol3" for any other; defaults: the help's
// reference pages of each generation.
QUrl ProtocolDocument(int generation);

// Only http, https, file and qrc addresses are opened (a setting is outside input); http and https need a
// host, file and qrc a path.
bool IsAllowed(const QUrl& url);

// Opens `url`: a qrc address (a page of the help) in the help viewer, anything else with the system's
// "open" (QDesktopServices). The program does not wait for it and ignores the outcome. Returns false, and
// opens nothing, for an address that is not allowed.
bool Open(const QUrl& url, QWidget* owner);

// Tests: when set, allowed addresses are handed to `observer` instead of being opened.
void SetOpenObserver(std::function<void(const QUrl&)> observer);
} // namespace Links
