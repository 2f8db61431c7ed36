#pragma once
// qrax-check: reads a disc the way the front-end reads it, through the same
// control lists, path resolution, parsers and layout code, and reports every
// place where the front-end would stop with an error or do something the disc
// author did not mean. The checks are made by passes (passes.h) over a shared
// context; this is their entry point.
#include "context.h"
#include "findings.h"

#include <QList>
#include <QStringList>

class DiscChecker {
public:
    // Checks the disc in the working directory. Reads files only. Measures
    // launch captions in the launcher's font, so a QGuiApplication must exist.
    void run();

    const QList<Finding> &findings() const;
    int count(Finding::Severity severity) const;
    // The catalogue and the start layout, as --list prints them.
    QStringList listing() const;

private:
    CheckContext m_context;
    StartLayoutSeen m_layout;
};
