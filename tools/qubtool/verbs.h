#pragma once

#include <QStringList>

// One verb of qubtool: a name, a one-line usage text and the function that runs it with the
// arguments after the verb. The function returns the process exit code.
struct QubtoolVerb {
    const char* name;
    const char* usage;
    int (*run)(const QStringList& args);
};

// One function per verb, each in its own file.
int run_playlist_verb(const QStringList& args); // verb_playlist.cpp
int run_probe(const QStringList& files);        // verb_probe.cpp
int run_skin_check(const QStringList& args);    // verb_skin_check.cpp
int run_sntp(const QStringList& args);          // verb_sntp.cpp
