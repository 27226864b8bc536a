; Talvero's 64-bit installer. makensis -DVERSION=... -DFILES=... -DOUTFILE=... -DICON=...
; Installs for all users into Program Files, with a Start-menu entry and an
; uninstall record; /S installs or uninstalls silently. Its pages speak
; German on a German Windows, English elsewhere. It offers to add its
; folder to the user's PATH, so that talvero-axiscalc runs in any command
; prompt: off unless ticked (or /PATH given with /S); the uninstaller takes
; the entry out again.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "Sections.nsh"
!include "WinMessages.nsh"
!include "WordFunc.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Talvero"
!define ENVIRONMENT_KEY "Environment"

Name "Talvero"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$PROGRAMFILES64\Talvero"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "Talvero"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "Talvero Setup"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Talvero developers"

!include "${FILES}"

; NSIS's own texts. The first language loaded is the one a system whose
; language is neither gets.
LoadLanguageFile "${NSISDIR}\Contrib\Language files\English.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\German.nlf"
LangString PATH_SECTION ${LANG_ENGLISH} "Add the folder to my PATH (talvero-axiscalc in a command prompt)"
LangString PATH_SECTION ${LANG_GERMAN} "Den Ordner zu meinem PATH hinzufügen (talvero-axiscalc in der Eingabeaufforderung)"
LangString PATH_TOO_LONG ${LANG_ENGLISH} "PATH is too long to change here; left as it was."
LangString PATH_TOO_LONG ${LANG_GERMAN} "PATH ist zu lang, um ihn hier zu ändern; er bleibt, wie er war."

Page directory
Page components
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Talvero" SecProgram
  SectionIn RO
  SetRegView 64
  SetShellVarContext all
  !insertmacro InstallFiles
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Talvero.lnk" "$INSTDIR\Talvero.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Talvero"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Talvero developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Talvero.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

; The user's PATH (HKCU\Environment), with this folder at its end unless it
; is there already. NSIS reads at most NSIS_MAX_STRLEN characters: a longer
; value could come back cut short, and is left untouched.
Section /o "$(PATH_SECTION)" SecPath
  SetRegView 64
  ReadRegStr $0 HKCU "${ENVIRONMENT_KEY}" "Path"
  StrLen $1 "$0$INSTDIR"
  ${If} $1 >= ${NSIS_MAX_STRLEN}
    DetailPrint "$(PATH_TOO_LONG)"
    Return
  ${EndIf}
  ${WordReplace} ";$0;" ";$INSTDIR;" ";" "+" $1
  ${If} $1 != ";$0;"
    Return
  ${EndIf}
  ${If} $0 == ""
    StrCpy $0 "$INSTDIR"
  ${Else}
    StrCpy $1 $0 "" -1
    ${If} $1 != ";"
      StrCpy $0 "$0;"
    ${EndIf}
    StrCpy $0 "$0$INSTDIR"
  ${EndIf}
  WriteRegExpandStr HKCU "${ENVIRONMENT_KEY}" "Path" "$0"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "AddedToPath" 1
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
SectionEnd

; /PATH on the command line ticks the PATH entry (for /S).
Function .onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/PATH" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecPath}
  ${EndIf}
FunctionEnd

Section "Uninstall"
  SetRegView 64
  SetShellVarContext all
  ; The PATH entry the installer added: taken out wherever it stands.
  ReadRegDWORD $0 HKLM "${UNINSTALL_KEY}" "AddedToPath"
  ${If} $0 == 1
    ReadRegStr $0 HKCU "${ENVIRONMENT_KEY}" "Path"
    StrLen $1 $0
    ${If} $1 < ${NSIS_MAX_STRLEN}
      ${un.WordReplace} ";$0;" ";$INSTDIR;" ";" "+" $1
      ${If} $1 != ";$0;"
        StrCpy $1 $1 "" 1
        StrCpy $1 $1 -1
        ${If} $1 == ""
          DeleteRegValue HKCU "${ENVIRONMENT_KEY}" "Path"
        ${Else}
          WriteRegExpandStr HKCU "${ENVIRONMENT_KEY}" "Path" "$1"
        ${EndIf}
        SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
      ${EndIf}
    ${EndIf}
  ${EndIf}
  Delete "$SMPROGRAMS\Talvero.lnk"
  !insertmacro UninstallFiles
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
