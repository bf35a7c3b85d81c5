; The Windows installer of the Ovra tool: OvraWin.exe (the desktop program)
; and ovractl.exe (the command-line program) in Program Files, a Start-menu
; entry "Ovra設定", and an uninstaller registered in the system's list of
; programs. Made by makensis (cmake --build build-win --target installer):
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.3.0.0 -DPROGRAMS=build-win/bin -DOUTFILE=setup.exe ovrawin.nsi
; Both /S: "setup.exe /S" installs and "uninstall.exe /S" removes without a
; question. Removing leaves the user's own things alone: the profile under
; HKCU\Software\ZEL\OvraWin and the settings backups in %LOCALAPPDATA%\ZEL.

Unicode true
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!ifndef VERSION | PROGRAMS | OUTFILE
  !error "makensis needs -DVERSION=, -DPROGRAMS= (the folder of the .exe files) and -DOUTFILE="
!endif

!define PUBLISHER "ZEL Corporation"
!define PRODUCT "Ovra設定"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\ZEL OvraWin"

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "x64.nsh"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\ZEL\Ovra"
; A second run installs over the first, in its folder.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=1041 "ProductName" "Ovra"
VIAddVersionKey /LANG=1041 "FileDescription" "${PRODUCT} セットアップ"
VIAddVersionKey /LANG=1041 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1041 "LegalCopyright" "Copyright (C) ${PUBLISHER}"
VIAddVersionKey /LANG=1041 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "ProductVersion" "${VERSION}"

!define MUI_ICON "${NSISDIR}/Contrib/Graphics/Icons/modern-install.ico"
!define MUI_UNICON "${NSISDIR}/Contrib/Graphics/Icons/modern-uninstall.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\OvraWin.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"

; A running OvraWin.exe can be neither replaced nor removed (the system
; keeps its file): setup and uninstall stop and ask for it to be closed
; rather than leave an old program behind, or one no uninstaller removes.
; The program's single-instance mutex (Local\ZEL-<its name>) says it runs.
!macro REFUSE_WHILE_RUNNING
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "Local\ZEL-OvraWin") p .r0'
  ${If} $0 P<> 0
    System::Call 'kernel32::CloseHandle(p r0)'
    MessageBox MB_OK|MB_ICONEXCLAMATION "${PRODUCT}が起動しています。終了してから、もう一度実行してください。" /SD IDOK
    Abort
  ${EndIf}
!macroend

Function .onInit
  ; The programs are 64-bit: a 32-bit Windows cannot run them.
  ${IfNot} ${RunningX64}
    MessageBox MB_OK|MB_ICONSTOP "このプログラムは64ビット版のWindowsが必要です。" /SD IDOK
    Abort
  ${EndIf}
  !insertmacro REFUSE_WHILE_RUNNING
  SetRegView 64
FunctionEnd

Function un.onInit
  !insertmacro REFUSE_WHILE_RUNNING
  SetRegView 64
FunctionEnd

Section "Ovra"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "${PROGRAMS}/OvraWin.exe"
  File "${PROGRAMS}/ovractl.exe"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\OvraWin.exe" "" "$INSTDIR\OvraWin.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\OvraWin.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; What the folder takes, in KiB, as the list of programs shows it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$INSTDIR\OvraWin.exe"
  Delete "$INSTDIR\ovractl.exe"
  Delete "$INSTDIR\uninstall.exe"
  ; The folder goes only when nothing else is in it (cog.txt, say, that a
  ; service engineer put there), and so does the maker's folder above it.
  RMDir "$INSTDIR"
  RMDir "$INSTDIR\.."
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
