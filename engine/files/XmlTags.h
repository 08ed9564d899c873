// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The words of every file format the program writes and reads itself: the XML record file,
// its CSV copy, the operation-parameter file, the mapping file and the exposure-limits file.
// Readers and writers take them from here so a tag can never be spelt two ways. They are
// inline constants: one definition for the whole program, built before main and never written.
namespace XmlTags {

// ---- Record file: root, version attribute, header --------------------------------------------
inline const QString kRecordRoot = QStringLiteral("QuorvaneXmlRecord");
inline const QString kVersion = QStringLiteral("ver");
inline const QString kHeader = QStringLiteral("header");
inline const QString kSource = QStringLiteral("src");
inline const QString kDateTime = QStringLiteral("dateTime8601");
inline const QString kDescription = QStringLiteral("descr");

// ---- Record file: body and dataset -----------------------------------------------------------
inline const QString kBody = QStringLiteral("body");
inline const QString kType = QStringLiteral("type");
inline const QString kComment = QStringLiteral("comment");
inline const QString kInstrument = QStringLiteral("instrument");
inline const QString kDataset = QStringLiteral("dataset");
inline const QString kHeadings = QStringLiteral("headings");
inline const QString kColumnSeparatorTag = QStringLiteral("colsep");
inline const QString kParameters = QStringLiteral("parameters");
inline const QString kMeasurements = QStringLiteral("measurements");
inline const QString kPosition = QStringLiteral("position");
inline const QString kOrientation = QStringLiteral("orientation");
inline const QString kUnit = QStringLiteral("unit");
inline const QString kFlux = QStringLiteral("flux");

// ---- Record file: type tags ------------------------------------------------------------------
inline const QString kBodyType = QStringLiteral("tQRD_BODY_QUVEXAL");
inline const QString kDatasetTypeMeasurement = QStringLiteral("tQRD_DATASET_QUVEXAL_MEASUREMENT");
inline const QString kDatasetTypeMapping = QStringLiteral("tQRD_DATASET_QUVEXAL_MAPPING");

// ---- Record and CSV file: descriptions -------------------------------------------------------
inline const QString kDescriptionMeasurement = QStringLiteral("Magnetic Field Measurement File, Quorvane");
inline const QString kDescriptionMapping = QStringLiteral("Magnetic Field Mapping File, Quorvane");

// ---- Record and CSV file: column headings (the columns of a block's text form) ---------------
inline const QStringList kColumnHeadings = {QStringLiteral("Timestamp"), QStringLiteral("B"),  QStringLiteral("B.B'"),
                                            QStringLiteral("Bx"),        QStringLiteral("By"), QStringLiteral("Bz"),
                                            QStringLiteral("Temp"),      QStringLiteral("dB")};

// ---- Record file: column separator (value of "colsep", headings and sample rows) -------------
inline const QString kColumnSeparator = QStringLiteral(";");

// ---- CSV file: line labels and separators ----------------------------------------------------
inline const QString kCsvSource = QStringLiteral("Source");
inline const QString kCsvTimestamp = QStringLiteral("Timestamp");
inline const QString kCsvDescription = QStringLiteral("Description");
inline const QString kCsvType = QStringLiteral("Type");
inline const QString kCsvVersion = QStringLiteral("Version");
inline const QString kCsvComment = QStringLiteral("Comment");
inline const QString kCsvInstrument = QStringLiteral("Instrument");
inline const QString kCsvParameters = QStringLiteral("Parameters");
inline const QString kCsvSeparator = QStringLiteral(";");
inline const QString kCsvLineEnd = QStringLiteral("\n");

// ---- Operation-parameter file: sections ------------------------------------------------------
inline const QString kOperationParameters = QStringLiteral("OPERATION_PARAMETERS");
inline const QString kMeasurementParameters = QStringLiteral("MEASUREMENT_PARAMETERS");
inline const QString kLimitsParameters = QStringLiteral("LIMITS_PARAMETERS");
inline const QString kAlarmMeterParameters = QStringLiteral("ALARM_METER_PARAMETERS");
inline const QString kAlarmSpectrumParameters = QStringLiteral("ALARM_SPECTRUM_PARAMETERS");
inline const QString kAlarmAcAnalysisParameters = QStringLiteral("ALARM_ACANALYSIS_PARAMETERS");
inline const QString kAlarmMappingParameters = QStringLiteral("ALARM_MAPPING_PARAMETERS");
inline const QString kMappingParameters = QStringLiteral("MAPPING_PARAMETERS");
inline const QString kMappingPositionParameters = QStringLiteral("MAPPING_POSITION_PARAMETERS");
inline const QString kMappingOrientationParameters = QStringLiteral("MAPPING_ORIENTATION_PARAMETERS");

// ---- Operation-parameter file: measurement keys ----------------------------------------------
inline const QString kRange = QStringLiteral("Range");
inline const QString kAutoRange = QStringLiteral("AutoRange");
inline const QString kAdcUnit = QStringLiteral("AdcUnit");
inline const QString kUnits = QStringLiteral("Units");
inline const QString kUncertaintyUnits = QStringLiteral("UncertaintyUnits");
inline const QString kAveraging = QStringLiteral("Averaging");
inline const QString kAcquisitionRate = QStringLiteral("AcquisitionRate");
inline const QString kDisplayRate = QStringLiteral("DisplayRate");
inline const QString kFrequencyMin = QStringLiteral("FrequencyMin");
inline const QString kFrequencyMax = QStringLiteral("FrequencyMax");
inline const QString kTriggerMode = QStringLiteral("TriggerMode");
inline const QString kTriggerPlugin = QStringLiteral("TriggerPlugin");

// ---- Operation-parameter file: limits and alarm keys -----------------------------------------
inline const QString kLimitsFilePath = QStringLiteral("LimitsFilePath");
inline const QString kLimitsFileName = QStringLiteral("LimitsFileName");
inline const QString kAxis = QStringLiteral("Axis");
inline const QString kState = QStringLiteral("State");
inline const QString kMinimum = QStringLiteral("Minimum");
inline const QString kMaximum = QStringLiteral("Maximum");

// ---- Operation-parameter file: mapping keys --------------------------------------------------
inline const QString kMapper = QStringLiteral("Mapper");
inline const QString kMappingSource = QStringLiteral("Source");
inline const QString kStart = QStringLiteral("Start");
inline const QString kStop = QStringLiteral("Stop");
inline const QString kStepSize = QStringLiteral("Step_Size");

// ---- Mapping file ----------------------------------------------------------------------------
// Also the name of the empty mapping-file element of the operation-parameter file.
inline const QString kMappingFileRoot = QStringLiteral("QuorvaneMappingFile");
inline const QString kPoint = QStringLiteral("point");

// ---- Mapping file and operation-parameter file: axes and angles ------------------------------
inline const QString kAxisX = QStringLiteral("X");
inline const QString kAxisY = QStringLiteral("Y");
inline const QString kAxisZ = QStringLiteral("Z");
inline const QString kAngleRoll = QStringLiteral("Roll");
inline const QString kAnglePitch = QStringLiteral("Pitch");
inline const QString kAngleYaw = QStringLiteral("Yaw");

// ---- Exposure-limits file --------------------------------------------------------------------
inline const QString kLimitsFileRoot = QStringLiteral("QuorvaneExposureLimitsFile");
inline const QString kFreqRange = QStringLiteral("freqRange");
inline const QString kUpperFreqLimit = QStringLiteral("upperFreqLimit");
inline const QString kFreqUnits = QStringLiteral("freqUnits");
inline const QString kExposureLimitValue = QStringLiteral("exposureLimitValue");
inline const QString kValueUnits = QStringLiteral("valueUnits");

}  // namespace XmlTags
