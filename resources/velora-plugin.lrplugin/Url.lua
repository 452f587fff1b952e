--[[
Url.lua: reading the command URLs Velora sends and writing the URL we answer with.

Pure Lua, no Lightroom call: everything here is tested outside Lightroom.

A command URL looks like lightroom://com.plugin.velora/aspectRatio?w=2&h=3. Names and values are
percent-encoded by the application; a "+" is a plus sign (not a space) and an item without "="
has no value at all (remove?heal), which is not the same as an empty value.
]]

local Url = {}

Url.host = "com.plugin.velora"

local function hexByte(hex)
	return string.char(tonumber(hex, 16))
end

-- Percent-decodes a name or value. A "%" not followed by two hex digits is kept as it is.
function Url.decode(text)
	return (string.gsub(text, "%%(%x%x)", hexByte))
end

local function encodeByte(char)
	return string.format("%%%02X", string.byte(char))
end

-- Percent-encodes every byte outside the unreserved characters of RFC 3986. The class is spelled
-- out rather than %w because %w follows the C locale, which may count accented bytes as letters.
function Url.encode(text)
	return (string.gsub(text, "[^A-Za-z0-9%-%._~]", encodeByte))
end

local function trim(text)
	return (string.gsub(text, "^%s*(.-)%s*$", "%1"))
end

-- Lightroom may hand the URL over wrapped in quotes.
local function unquote(text)
	local first, last = string.sub(text, 1, 1), string.sub(text, -1)
	if #text >= 2 and first == last and (first == '"' or first == "'") then
		return string.sub(text, 2, -2)
	end
	return text
end

-- Splits "a=1&b&c=" into { {name="a", value="1"}, {name="b"}, {name="c", value=""} }, in order.
function Url.parseQuery(query)
	local items = {}
	for piece in string.gmatch(query, "[^&]+") do
		local equals = string.find(piece, "=", 1, true)
		if equals then
			items[#items + 1] = {
				name = Url.decode(string.sub(piece, 1, equals - 1)),
				value = Url.decode(string.sub(piece, equals + 1)),
			}
		else
			items[#items + 1] = { name = Url.decode(piece) }
		end
	end
	return items
end

local function splitHost(rest)
	local stop = string.find(rest, "[/?#]")
	if not stop then
		return rest, ""
	end
	return string.sub(rest, 1, stop - 1), string.sub(rest, stop)
end

local function normalizePath(path)
	path = Url.decode(path)
	path = string.gsub(path, "^/+", "")
	path = string.gsub(path, "/+$", "")
	return path
end

--[[
Parses a command URL into { path = "aspectRatio", items = { ... } }. Returns nil and a reason for
a URL addressed to another plug-in. A URL without scheme and host (just "/path?query") is
accepted too, in case Lightroom strips them.
]]
function Url.parseCommand(raw)
	local text = unquote(trim(raw or ""))
	local rest = string.match(text, "^%a[%w+.-]*://(.*)$")
	if rest then
		local host
		host, rest = splitHost(rest)
		if string.lower(host) ~= Url.host then
			return nil, "URL for another host: " .. host
		end
	else
		rest = text
	end
	rest = string.gsub(rest, "#.*$", "")
	local question = string.find(rest, "?", 1, true)
	local path, query = rest, ""
	if question then
		path, query = string.sub(rest, 1, question - 1), string.sub(rest, question + 1)
	end
	return { path = normalizePath(path), items = Url.parseQuery(query) }
end

-- The first item with this name, or nil.
function Url.item(items, name)
	for _, item in ipairs(items) do
		if item.name == name then
			return item
		end
	end
	return nil
end

--[[
A strict decimal number: "10.0", "-0.5", "8.5", "1e2". Lua's tonumber would also take "0x10",
"nan", "inf" and surrounding blanks, none of which the application sends.
]]
function Url.number(text)
	if type(text) ~= "string" then
		return nil
	end
	local mantissa = string.match(text, "^[-+]?(%d*%.?%d*)$") or string.match(text, "^[-+]?(%d*%.?%d*)[eE][-+]?%d+$")
	if not mantissa or not string.find(mantissa, "%d") then
		return nil
	end
	local value = tonumber(text)
	if value == nil or value ~= value or value == math.huge or value == -math.huge then
		return nil
	end
	return value
end

return Url
