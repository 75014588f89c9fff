<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>batch</name>
    <message>
        <source>Try &apos;%1 --help&apos;.</source>
        <translation>请运行 &apos;%1 --help&apos; 查看用法。</translation>
    </message>
    <message>
        <source>a file name</source>
        <translation>一个文件名</translation>
    </message>
    <message>
        <source>a list of diameters</source>
        <translation>一组钢筋直径</translation>
    </message>
    <message>
        <source>a number of threads</source>
        <translation>线程数</translation>
    </message>
    <message>
        <source>the year of a code</source>
        <translation>规范的年份</translation>
    </message>
    <message>
        <source>%1 needs %2</source>
        <translation>%1 后面需要%2</translation>
    </message>
    <message>
        <source>--bars takes diameters in mm separated by commas, such as 16,20,25; not &apos;%1&apos;</source>
        <translation>--bars 取以逗号分隔的钢筋直径（mm），例如 16,20,25；不能是 &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--jobs takes a whole number of threads from 1 to %1; not &apos;%2&apos;</source>
        <translation>--jobs 取 1 到 %1 之间的整数线程数；不能是 &apos;%2&apos;</translation>
    </message>
    <message>
        <source>--code takes %1; not &apos;%2&apos;</source>
        <translation>--code 取 %1；不能是 &apos;%2&apos;</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>未知选项 &apos;%1&apos;</translation>
    </message>
    <message>
        <source>one schedule at a time; &apos;%1&apos; is extra</source>
        <translation>一次只能算一个柱表；&apos;%1&apos; 是多余的</translation>
    </message>
    <message>
        <source>%1 rows</source>
        <translation>%1 行</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>cannot write the sheet %1</source>
        <translation>无法写入计算书 %1</translation>
    </message>
    <message>
        <source>cannot open %1: %2</source>
        <translation>无法打开 %1：%2</translation>
    </message>
    <message>
        <source>the sheet %1 is the schedule %2; name another file for the sheet</source>
        <translation>计算书 %1 就是柱表 %2；请为计算书另取一个文件名</translation>
    </message>
    <message>
        <source>cannot write the results: %1</source>
        <translation>无法写出结果：%1</translation>
    </message>
    <message>
        <source>the input is empty; the first row must be the header</source>
        <translation>输入是空的；第一行必须是表头</translation>
    </message>
    <message>
        <source>the header has M1 and M but no M2: give the end moments as M2 and M1, or equal ones as M alone</source>
        <translation>表头有 M1 和 M 却没有 M2：两端弯矩请用 M2 和 M1 给出，相等时只用 M</translation>
    </message>
    <message>
        <source>the header has column %1 twice (fields %2 and %3)</source>
        <translation>表头中 %1 列出现了两次（第 %2 和第 %3 个字段）</translation>
    </message>
    <message>
        <source>one sheet at a time</source>
        <translation>一次只能写一份计算书</translation>
    </message>
    <message>
        <source>--bars is for the checks: give --check or --sheet with it</source>
        <translation>--bars 用于验算：请同时给出 --check 或 --sheet</translation>
    </message>
    <message>
        <source>a worksheet name</source>
        <translation>一个工作表名</translation>
    </message>
    <message>
        <source>one output file at a time</source>
        <translation>一次只能写一个输出文件</translation>
    </message>
    <message>
        <source>--output and --sheet name the same file</source>
        <translation>--output 和 --sheet 指定了同一个文件</translation>
    </message>
    <message>
        <source>--worksheet is for a schedule that is an Excel workbook (.xlsx)</source>
        <translation>--worksheet 只用于 Excel 工作簿（.xlsx）柱表</translation>
    </message>
    <message>
        <source>the output %1 is the schedule %2; name another file for the output</source>
        <translation>输出 %1 就是柱表 %2；请为输出另取一个文件名</translation>
    </message>
    <message>
        <source>cannot write the results to %1: %2</source>
        <translation>无法把结果写到 %1：%2</translation>
    </message>
    <message>
        <source>the header lacks the input column(s) %1; it needs each of %2 once, and M1 when the end moments differ (or M alone in place of M2 for equal ones); it has %3</source>
        <translation>表头缺少输入列 %1；%2 各需一次，两端弯矩不等时还需 M1（两端弯矩相等时可只用 M 代替 M2）；表头现有 %3</translation>
    </message>
    <message>
        <source>; the first row must be the header (a title row above it is not read)</source>
        <translation>；第一行必须是表头（其上方的标题行不读）</translation>
    </message>
    <message>
        <source>the header gives %1 in %2, but %1 is a pure number</source>
        <translation>表头给出 %1 的单位为 %2，但 %1 是无量纲数</translation>
    </message>
    <message>
        <source>the header gives %1 in %2, but %1 is read in %3</source>
        <translation>表头给出 %1 的单位为 %2，但 %1 的单位应为 %3</translation>
    </message>
    <message>
        <source>the header lacks the input column(s) %1; it needs each of %2 once; it has %3</source>
        <translation>表头缺少输入列 %1；%2 各需一次；表头现有 %3</translation>
    </message>
    <message>
        <source>frame or other</source>
        <translation>frame 或 other</translation>
    </message>
    <message>
        <source>the name of a column</source>
        <translation>一个列名</translation>
    </message>
    <message>
        <source>--bars takes main bars of at least %1 mm (GB 50010 9.3.1); not &apos;%2&apos;</source>
        <translation>--bars 取的纵向受力钢筋直径不小于 %1 mm（GB 50010 第 9.3.1 条）；不能是 &apos;%2&apos;</translation>
    </message>
    <message>
        <source>--structure takes frame or other; not &apos;%1&apos;</source>
        <translation>--structure 取 frame 或 other；不能是 &apos;%1&apos;</translation>
    </message>
    <message>
        <source>one --governing column at a time</source>
        <translation>一次只能给一个 --governing 列</translation>
    </message>
    <message>
        <source>--structure is for the checks: give --check or --sheet with it</source>
        <translation>--structure 用于验算：请同时给出 --check 或 --sheet</translation>
    </message>
    <message>
        <source>a text</source>
        <translation>一段文字</translation>
    </message>
    <message>
        <source>one %1 at a time</source>
        <translation>一次只能给一个 %1</translation>
    </message>
    <message>
        <source>the sheet %1 is where the results go (%2); name another file for the sheet</source>
        <translation>计算书 %1 就是结果要写到的文件（%2）；请为计算书另取一个文件名</translation>
    </message>
    <message>
        <source>the header has no column %1 for --governing, which names a carried column such as the column mark, not an input</source>
        <translation>表头没有 --governing 所指的列 %1；--governing 指的是随行带出的列（如柱号），而不是输入列</translation>
    </message>
    <message>
        <source>%1 is for the sheet: give --sheet with it</source>
        <translation>%1 用于计算书：请同时给出 --sheet</translation>
    </message>
    <message>
        <source>no results to write</source>
        <translation>没有可写的结果</translation>
    </message>
</context>
<context>
    <name>csv</name>
    <message>
        <source>a quoted field is never closed</source>
        <translation>引号括起的字段没有结束引号</translation>
    </message>
    <message>
        <source>a quote inside unquoted field %1 (quote the whole field and write the quote twice)</source>
        <translation>未加引号的第 %1 个字段中有引号（请给整个字段加引号，并把其中的引号写两遍）</translation>
    </message>
    <message>
        <source>a record longer than 1 MiB</source>
        <translation>一行记录超过 1 MiB</translation>
    </message>
    <message>
        <source>the row has %1 fields where the header has %2</source>
        <translation>这一行有 %1 个字段，而表头有 %2 个</translation>
    </message>
    <message>
        <source>a quoted field is still open after 1 MiB</source>
        <translation>引号括起的字段过了 1 MiB 仍未结束</translation>
    </message>
    <message>
        <source>text after the closing quote of field %1 (a quote inside a quoted field is written twice)</source>
        <translation>第 %1 个字段的结束引号后还有文字（引号括起的字段中的引号要写两遍）</translation>
    </message>
</context>
<context>
    <name>help</name>
    <message>
        <source>GB 50010-2010 (2015 edition)</source>
        <translation>GB 50010-2010（2015 年版）</translation>
    </message>
    <message>
        <source>also write the calculation sheet of every row, with the checks, as one
HTML file SHEET (summary first, then a page a column)</source>
        <translation>同时把每一行的计算书连同验算写成一个 HTML 文件 SHEET
（先是汇总，然后每根柱一页）</translation>
    </message>
    <message>
        <source>show this help and exit</source>
        <translation>显示本帮助并退出</translation>
    </message>
    <message>
        <source>show the version and exit</source>
        <translation>显示版本号并退出</translation>
    </message>
    <message>
        <source>%1 for %2</source>
        <translation>%1 即 %2</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 到 %2</translation>
    </message>
    <message>
        <source>Each row gets a fresh calculation. The output holds the other columns as they are, then
</source>
        <translation>每一行都重新计算。输出先原样保留其他列，然后是
</translation>
    </message>
    <message>
        <source>in N, mm and N/mm2, then case (large, large-nb or small) and fault (empty, or for example
&quot;division by zero at e0&quot;).
</source>
        <translation>单位为 N、mm 和 N/mm2，然后是 case（large、large-nb 或 small）和 fault
（空，或例如 &quot;division by zero at e0&quot;）。
</translation>
    </message>
    <message>
        <source>A column %1 that holds %2 marks a seismic load combination: N and the moments
are taken times %3 (%4 when N/(fc*A) &lt; %5, otherwise %6) before the design,
and a column %3 follows the others.

</source>
        <translation>%1 列为 %2 的行是地震作用组合：N 和弯矩在设计前乘以 %3
（N/(fc*A) &lt; %5 时为 %4，否则为 %6），输出在其他列之后加一列 %3。

</translation>
    </message>
    <message>
        <source>Usage: </source>
        <translation>用法：</translation>
    </message>
    <message>
        <source>read each cell as the window reads its box, as the tool did before:
&quot;3,000&quot; as 3, an empty cell or a text as 0, no test of N and M, and
blank rows calculated. Without it a cell holds a number only when all
of it is one (full-width digits read too), any other is its row&apos;s
fault; N must be above 0, M is taken by its magnitude, and rows with
every cell empty are skipped.</source>
        <translation>像窗口读输入框那样读每个单元格（本工具以前的读法）：
&quot;3,000&quot; 读作 3，空单元格或文字读作 0，不检查 N 和 M，
空行也计算。不用此项时，单元格整个是数才算数（全角数字也认），
否则该行出错；N 必须大于 0，M 取其绝对值，
所有单元格都空的行跳过。</translation>
    </message>
    <message>
        <source>write the results to FILE, as an Excel workbook when FILE ends in .xlsx
(units under the header, faults and failed checks filled), else as CSV</source>
        <translation>把结果写到 FILE：FILE 以 .xlsx 结尾时写成 Excel 工作簿
（表头下有单位，出错和验算不满足的单元格填色），否则写成 CSV</translation>
    </message>
    <message>
        <source>the same as --output FILE</source>
        <translation>同 --output FILE</translation>
    </message>
    <message>
        <source>the worksheet of an Excel workbook schedule (.xlsx) to read (default:
the first one shown)</source>
        <translation>要读的 Excel 工作簿柱表（.xlsx）中的工作表
（默认：显示的第一个）</translation>
    </message>
    <message>
        <source>Calculates the symmetric longitudinal reinforcement of every column of a CSV schedule.

Reads the schedule from FILE, or from standard input when FILE is absent or &apos;-&apos;, and writes
the results as CSV to standard output. FILE may be an Excel workbook (.xlsx), whose first
worksheet is read (see --worksheet and --output). The first row is the header; it names
each input column exactly once, in any order, with blanks around the name and its unit in
parentheses after it if you like (&quot;N (kN)&quot;; a header with semicolons and no comma is
read with semicolons):
</source>
        <translation>计算 CSV 柱表中每根柱的对称纵向钢筋。

从 FILE 读柱表；不给 FILE 或为 &apos;-&apos; 时从标准输入读。结果以 CSV 写到标准输出。
FILE 可以是 Excel 工作簿（.xlsx），读其第一个工作表（见 --worksheet 和 --output）。
第一行是表头，每个输入列恰好出现一次，顺序不限；列名前后可有空格，
其后可在括号中写单位（&quot;N (kN)&quot;；有分号而没有逗号的表头按分号分隔）：
</translation>
    </message>
    <message>
        <source>add the code checks of each calculated row after fault:
  {check columns}
(minimum steel per face, one layer of bars along b, side bars, total steel
ratio, axial compression ratio, out-of-plane and in-plane capacity; check
is ok or the failures, for example &quot;rho 5.3% &gt; 5%&quot;). A column
seismic_grade, empty or 1 to 4, sets the seismic minimum steel and the
limit of the axial compression ratio; a column position, empty, middle,
side or corner (corner and frame-supporting columns), sets the row of the
seismic minimum.</source>
        <translation>在 fault 之后加上每个算出的行的规范验算：
  {check columns}
（每侧最小配筋、沿 b 边一排钢筋、侧面钢筋、全部纵筋配筋率、
轴压比、平面外与平面内承载力；check 为 ok 或不满足的各项，
例如 &quot;rho 5.3% &gt; 5%&quot;）。seismic_grade 列（空或 1 到 4）
决定抗震最小配筋和轴压比限值；position 列（空、middle、side
或 corner，corner 用于角柱和框支柱）决定抗震最小配筋取哪一行。</translation>
    </message>
    <message>
        <source>the bar diameters to choose from, in mm, at least 12, for example
16,20,25 ({standard bars} when not given)</source>
        <translation>可选用的钢筋直径（mm，不小于 12），例如 16,20,25
（不给时为 {standard bars}）</translation>
    </message>
    <message>
        <source>the structural system for the seismic checks: frame (a frame structure,
the default) or other (frames of frame-shear wall, frame-core tube and
tube-in-tube structures)</source>
        <translation>抗震验算的结构体系：frame（框架结构，默认）或 other
（框架-剪力墙、框架-核心筒和筒中筒结构中的框架）</translation>
    </message>
    <message>
        <source>the rows with the same text in the carried column COLUMN (the column
mark, say) are the load combinations of one column, anywhere in the
schedule: one layer of bars, the lightest that passes every check of
every combination, and one row a column, that of the governing
combination, with the checks (--check is implied), then combinations
(their count) and governing (its line). A fault of one combination
faults its column&apos;s row, naming the line. The sheet has a page a
column, with all its combinations.</source>
        <translation>COLUMN 列（如柱号）文字相同的行是同一根柱的各个荷载组合，
可以在柱表中任何位置：取满足所有组合各项验算的最轻的一排钢筋，
每根柱输出一行，即控制组合的那一行，连同验算（隐含 --check），
然后是 combinations（组合数）和 governing（其行号）。
一个组合出错则该柱的行出错，并写明行号。计算书每根柱一页，
含其全部组合。</translation>
    </message>
    <message>
        <source>design by the code of YEAR in place of the window&apos;s method; YEAR is
{code years}, whose schedule has the columns
  {code 2010 inputs}
(M1 may be left out, or a cell of it empty, for M1 = M2; M in place of M2
and M1 for equal end moments; concrete {concrete grades}; steel
{steel grades}).
After the other columns the output holds
  {code 2010 outputs}
in N, mm and N/mm2 (second_order yes or no; case large, large-2as or
small), then fault, and with --check the check columns.</source>
        <translation>按 YEAR 年的规范设计，代替窗口的算法；YEAR 为
{code years}，其柱表的列为
  {code 2010 inputs}
（M1 可以不给或留空，即 M1 = M2；两端弯矩相等时可用 M 代替
M2 和 M1；混凝土 {concrete grades}；钢筋
{steel grades}）。
输出在其他列之后为
  {code 2010 outputs}
单位为 N、mm 和 N/mm2（second_order 为 yes 或 no；case 为
large、large-2as 或 small），然后是 fault，用 --check 时还有验算列。</translation>
    </message>
    <message>
        <source>
Exit status: 0 every row calculated (and, with --check or --sheet, every check passed);
1 some rows faulted, failed a check or have a wrong seismic_grade or position (all rows
are still written); 2 usage error, unreadable input, malformed CSV, or output or a sheet
that cannot be written.
</source>
        <translation>
退出状态：0 每一行都算出（用 --check 或 --sheet 时每项验算都满足）；
1 有的行出错、验算不满足或 seismic_grade、position 有误（所有行仍都写出）；
2 用法错误、输入无法读取、CSV 格式有误，或输出、计算书无法写入。
</translation>
    </message>
    <message>
        <source>the title of the sheet, in a title block on its summary page with the
project and the fields to sign (design, checking, approval, date)</source>
        <translation>计算书的标题，写在汇总页的图签中，
连同工程名称和签字栏（设计、校对、审核、日期）</translation>
    </message>
    <message>
        <source>the project&apos;s name in the sheet&apos;s title block</source>
        <translation>计算书图签中的工程名称</translation>
    </message>
    <message>
        <source>calculate on N threads (default: one a processor core available);
the output and the messages are the same, byte for byte, as with
--jobs 1, and at most about 64 MiB are in flight</source>
        <translation>用 N 个线程计算（默认：每个可用的处理器核一个）；
输出和提示与 --jobs 1 逐字节相同，
同时处理中的数据最多约 64 MiB</translation>
    </message>
</context>
<context>
    <name>sheet</name>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>%1 (its scratch file): %2</source>
        <translation>%1（其临时文件）：%2</translation>
    </message>
    <message>
        <source>the scratch file beside %1: %2</source>
        <translation>%1 旁的临时文件：%2</translation>
    </message>
</context>
<context>
    <name>xlsx</name>
    <message>
        <source>the workbook is damaged: worksheet &quot;%1&quot; has the row number &quot;%2&quot;</source>
        <translation>工作簿已损坏：工作表“%1”中有行号“%2”</translation>
    </message>
    <message>
        <source>the workbook is damaged: the rows of worksheet &quot;%1&quot; are out of order at row %2</source>
        <translation>工作簿已损坏：工作表“%1”的行在第 %2 行处顺序错乱</translation>
    </message>
    <message>
        <source>the workbook is damaged: worksheet &quot;%1&quot; has the cell reference &quot;%2&quot;</source>
        <translation>工作簿已损坏：工作表“%1”中有单元格引用“%2”</translation>
    </message>
    <message>
        <source>the workbook is damaged: the cells of worksheet &quot;%1&quot; are out of order in row %2</source>
        <translation>工作簿已损坏：工作表“%1”第 %2 行的单元格顺序错乱</translation>
    </message>
    <message>
        <source>worksheet &quot;%1&quot;, cell %2: the formula =%3 has no saved value; open the workbook in Excel or LibreOffice and save it, so that its formulas are calculated</source>
        <translation>工作表“%1”，单元格 %2：公式 =%3 没有保存的值；请用 Excel 或 LibreOffice 打开该工作簿并保存，让公式算出结果</translation>
    </message>
    <message>
        <source>the workbook is damaged: worksheet &quot;%1&quot;, cell %2: no shared string %3</source>
        <translation>工作簿已损坏：工作表“%1”，单元格 %2：没有共享字符串 %3</translation>
    </message>
    <message>
        <source>the workbook is damaged: worksheet &quot;%1&quot;, cell %2: the value &quot;%3&quot; of type &quot;%4&quot; cannot be read</source>
        <translation>工作簿已损坏：工作表“%1”，单元格 %2：无法读取类型为“%4”的值“%3”</translation>
    </message>
    <message>
        <source>worksheet &quot;%1&quot; has more cells than a schedule holds: it is not read</source>
        <translation>工作表“%1”的单元格多于一份柱表所能容纳的：不予读取</translation>
    </message>
    <message>
        <source>the workbook is damaged: its part %1 is not well-formed XML: %2</source>
        <translation>工作簿已损坏：其部件 %1 不是格式正确的 XML：%2</translation>
    </message>
    <message>
        <source>not an Excel workbook (.xlsx)</source>
        <translation>不是 Excel 工作簿（.xlsx）</translation>
    </message>
    <message>
        <source>cannot write the workbook: %1</source>
        <translation>无法写入工作簿：%1</translation>
    </message>
    <message>
        <source>cannot read back the workbook from %1</source>
        <translation>无法从 %1 读回工作簿</translation>
    </message>
    <message>
        <source>cell %1 has a text of more than %2 characters, more than a cell holds</source>
        <translation>单元格 %1 的文字超过 %2 个字符，多于一个单元格所能容纳的</translation>
    </message>
    <message>
        <source>the results have %1 columns, more than a worksheet holds (%2)</source>
        <translation>结果有 %1 列，多于一个工作表所能容纳的（%2）</translation>
    </message>
    <message>
        <source>cannot start the workbook in %1</source>
        <translation>无法在 %1 中创建工作簿</translation>
    </message>
    <message>
        <source>the worksheet name &quot;%1&quot; cannot be used: %2</source>
        <translation>不能使用工作表名“%1”：%2</translation>
    </message>
    <message>
        <source>cannot add the worksheet &quot;%1&quot;</source>
        <translation>无法添加工作表“%1”</translation>
    </message>
    <message>
        <source>the results have more rows than a worksheet holds (%1, the header included)</source>
        <translation>结果的行数多于一个工作表所能容纳的（%1 行，含表头）</translation>
    </message>
    <message>
        <source>row %1 has more cells than a worksheet holds</source>
        <translation>第 %1 行的单元格多于一个工作表所能容纳的</translation>
    </message>
    <message>
        <source>cannot create the workbook</source>
        <translation>无法创建工作簿</translation>
    </message>
    <message>
        <source>cannot write the workbook</source>
        <translation>无法写入工作簿</translation>
    </message>
    <message>
        <source>not an Excel workbook (.xlsx): an OpenDocument file (.ods); save it as an Excel workbook (.xlsx)</source>
        <translation>不是 Excel 工作簿（.xlsx）：这是 OpenDocument 文件（.ods）；请把它另存为 Excel 工作簿（.xlsx）</translation>
    </message>
    <message>
        <source>the workbook has no worksheet</source>
        <translation>工作簿中没有工作表</translation>
    </message>
    <message>
        <source>every worksheet of the workbook is hidden: name one of %1</source>
        <translation>工作簿的工作表都已隐藏：请指定其中之一：%1</translation>
    </message>
    <message>
        <source>the workbook has no worksheet named &quot;%1&quot;; its worksheets are %2</source>
        <translation>工作簿中没有名为“%1”的工作表；其工作表有 %2</translation>
    </message>
    <message>
        <source>not an Excel workbook (.xlsx): an Excel 97-2003 workbook (.xls) or an encrypted one; save it without a password as an Excel workbook (.xlsx)</source>
        <translation>不是 Excel 工作簿（.xlsx）：这是 Excel 97-2003 工作簿（.xls）或加密的工作簿；请不设密码另存为 Excel 工作簿（.xlsx）</translation>
    </message>
    <message>
        <source>not an Excel workbook (.xlsx): not a zip archive</source>
        <translation>不是 Excel 工作簿（.xlsx）：不是 zip 压缩包</translation>
    </message>
    <message>
        <source>cannot read the workbook: %1</source>
        <translation>无法读取工作簿：%1</translation>
    </message>
    <message>
        <source>cannot read the workbook</source>
        <translation>无法读取工作簿</translation>
    </message>
    <message>
        <source>the workbook is larger than %1, more than a schedule holds: it is not read</source>
        <translation>工作簿大于 %1，多于一份柱表所能容纳的：不予读取</translation>
    </message>
    <message>
        <source>the workbook is damaged: its part %1 cannot be unpacked</source>
        <translation>工作簿已损坏：其部件 %1 无法解压</translation>
    </message>
    <message>
        <source>the workbook unpacks to more than %1, more than a schedule holds: it is not read</source>
        <translation>工作簿解压后大于 %1，多于一份柱表所能容纳的：不予读取</translation>
    </message>
    <message>
        <source>the workbook is damaged: it lacks its part %1</source>
        <translation>工作簿已损坏：缺少其部件 %1</translation>
    </message>
    <message>
        <source>the workbook is encrypted: save it without a password as an Excel workbook</source>
        <translation>工作簿已加密：请不设密码另存为 Excel 工作簿</translation>
    </message>
</context>
</TS>
