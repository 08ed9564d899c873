// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/XmlFile.h"

XmlFile::XmlFile(QObject* parent) : QObject(parent) {}

XmlFile::~XmlFile() = default;
