<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>QFileDialog</name>
    <message>
        <source>Files of type:</source>
        <translation>Dateityp:</translation>
    </message>
</context>
</TS>
