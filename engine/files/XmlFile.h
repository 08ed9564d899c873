// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Common base of the program's small XML files (exposure limits, mapping positions). It only
// ties them into one family; each file brings its own reader and writer.
class XmlFile : public QObject
{
public:
    explicit XmlFile(QObject* parent = nullptr);
    ~XmlFile() override;
};
