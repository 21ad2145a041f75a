#pragma once
// The factory procedures (run at a factory reset) and the initial procedures
// (run when the memory is built and after a factory reset). Each takes the
// element table; mem_FactoryProc and mem_InitialProc run them in table order.

#include <cstdint>

class CElement;

using MemTableProc = void (*)(CElement** elements);

inline constexpr unsigned kFactoryProcCount = 13;
inline constexpr unsigned kInitialProcCount = 30;

extern const MemTableProc gFactoryProcTable[kFactoryProcCount];
extern const MemTableProc gInitialProcTable[kInitialProcCount];

// Factory procedures.
void BackupInputPanFactoryProc(CElement** elements);
void BackupLibraryFactoryProc(CElement** elements);
void OMNIOutSrcFactoryProc(CElement** elements);
void OperationLockFactoryProc(CElement** elements);
void PasteFilterFactoryProc(CElement** elements);
void PhantomMasterFactoryProc(CElement** elements);
void PortNameFactoryProc(CElement** elements);
void PrefByteFactoryProc(CElement** elements);
void PrefFactoryProc(CElement** elements);
void SetupDIOCascadeFactoryProc(CElement** elements);
void SetupDIOCascadeIOFactProc(CElement** elements);
void SurrBusAssignFactoryProc(CElement** elements);
void VSCTableFactoryProc(CElement** elements);

// Initial procedures.
void KA316HostInitialProc(CElement** elements);
void KA316InitialProc(CElement** elements);
void ActiveInputOnInitialProc(CElement** elements);
void ActiveMatrixOnInitialProc(CElement** elements);
void ActiveMixOnInitialProc(CElement** elements);
void ActiveStereoOnInitialProc(CElement** elements);
void BackupKeySelectInitialProc(CElement** elements);
void BackupLibraryInitialProc(CElement** elements);
void DCAFaderInitialProc(CElement** elements);
void DIOCascadeOnInitialProc(CElement** elements);
void EffectGEQInitialProc(CElement** elements);
void FileAccessInitialProc(CElement** elements);
void IndicatorInitialProc(CElement** elements);
void InputFaderInitialProc(CElement** elements);
void InputPanInitialProc(CElement** elements);
void IsolateInitialProc(CElement** elements);
void LibraryTitleInitialProc(CElement** elements);
void LibraryVersionInitialProc(CElement** elements);
void MatrixFaderInitialProc(CElement** elements);
void MixFaderInitialProc(CElement** elements);
void PCCardInitialProc(CElement** elements);
void PatchAssignInInitialProc(CElement** elements);
void PatchAssignOutInitialProc(CElement** elements);
void PhantomMasterInitialProc(CElement** elements);
void PropagateInitialProc(CElement** elements);
// Also run after a setup image is recalled (first the selective-recall counters, then the recall-safe ones).
void RecallSafeInitialProc(CElement** elements);
void SelectiveRecallInitialProc(CElement** elements);
void StereoFaderInitialProc(CElement** elements);
void TCEventInitialProc(CElement** elements);
void UserDefineBankInitialProc(CElement** elements);

// Shared by the backup initial procedures: the backup element starts equal
// to its source (every parameter and channel) or to the heard on states of
// the on element.
void BackupInitialProcCommon(CElement** elements, std::uint16_t source, std::uint16_t backup);
void BackupInitialProcOn(CElement** elements, std::uint16_t onElement, std::uint16_t backup);
