<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>QFileDialog</name>
    <message>
        <source>Files of type:</source>
        <translation>ファイルの種類:</translation>
    </message>
</context>
</TS>
