#pragma once
// Reading disc files the way the front-end reads them, with a finding where
// the front-end would fail or read other than the disc's author meant.
#include "findings.h"

#include "data/controllist.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>
#include <optional>

// Loads a control file; an error (and false) when the front-end cannot.
bool load(Findings &findings, ControlList &list, const QString &name);
// The value the front-end reads for a valued key: reports a missing key and a
// key on the last line; none when the read raises.
std::optional<QByteArray> value(Findings &findings, const ControlList &list, const QString &name,
                                const QByteArray &key);
// 1-based line of a key's value, or 1 (the line taken) when the key is missing.
int valueLine(const ControlList &list, const QByteArray &key);
// Key lines written twice (ignoring case) or with white space around them.
void checkKeyForms(Findings &findings, const ControlList &list, const QString &name,
                   const QList<QByteArray> &keys);
// A picture the front-end loads with LoadBitmap (at start-up, or when a page
// opens); its size when it loads.
std::optional<QSize> picture(Findings &findings, const QString &name, bool startup);

// A line without the spaces and tabs at its end.
QByteArray trimmedRight(const QByteArray &line);
