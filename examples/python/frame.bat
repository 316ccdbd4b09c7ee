@echo off
rem frame.py as a transformation. The host writes JWC_TEMP.TXT beside this
rem batch file and runs it; it starts Python on the script of the same name
rem beside it, which finds the file beside itself, and hands back its exit
rem code. Register this file with the host as the transformation.
python "%~dp0frame.py"
exit /b %errorlevel%
